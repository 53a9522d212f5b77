/* Walks one lit LED over port 1; the switch on P3.2 (pressed = low;
   switch 2 of the Port LEDs window) reverses the direction. */
#include <8051.h>

static void wait(void)
{
    volatile unsigned int i;
    for (i = 0; i < 2000; i++) {
    }
}

void main(void)
{
    unsigned char led = 0x01;

    for (;;) {
        P1 = ~led;              /* LEDs light on a low pin */
        wait();
        if (P3_2) {
            led = (led << 1) | (led >> 7);  /* released: walk up */
        } else {
            led = (led >> 1) | (led << 7);  /* pressed: walk down */
        }
    }
}
