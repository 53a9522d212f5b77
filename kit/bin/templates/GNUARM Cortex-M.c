/* A new Cortex-M program, built with the ARM GNU toolchain. */
#include <stdint.h>

int main(void)
{
    for (;;) {
        /* Your code here. */
    }
}
