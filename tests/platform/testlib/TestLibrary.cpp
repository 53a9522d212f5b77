// A tiny library for the dynamic-library tests: plain C exports under the names the
// system's decorated names stand for.
extern "C" {
__attribute__((visibility("default"))) int Init() { return 42; }
__attribute__((visibility("default"))) int P_Init() { return 43; }
__attribute__((visibility("default"))) const char* Name() { return "platform test library"; }
}
