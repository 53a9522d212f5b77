/* Busy waiting, calibrated for a 12 MHz 8051. */
#include "delay.h"

void delay_ms(unsigned int ms)
{
    volatile unsigned char i;
    while (ms--) {
        for (i = 0; i < 120; i++) {
        }
    }
}
