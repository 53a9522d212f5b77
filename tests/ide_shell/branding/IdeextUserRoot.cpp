// A branding library that exports only the user-root entry.
extern "C" const char* HKCURegKey()
{
    static const char root[] = "SOFTWARE\\Branded\\Kit";
    return root;
}
