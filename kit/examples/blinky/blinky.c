/* Blinks the LED on port 1, bit 0, of an 8051 board about once a second. */
#include "delay.h"

void led_toggle(void); /* led.asm */

void main(void)
{
    for (;;) {
        led_toggle();
        delay_ms(500);
    }
}
