/* A new 8051 program, built with SDCC. */
#include <8051.h>

void main(void)
{
    for (;;) {
        /* Your code here. */
    }
}
