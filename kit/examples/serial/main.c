/* Prints "tick" once a second from a timer 0 interrupt and echoes what it receives. */
#include <8051.h>
#include "serial.h"

#define TICKS_PER_SECOND 20 /* 50 ms per timer 0 overflow at 11.0592 MHz */

static volatile unsigned char ticks;
static volatile __bit second_passed;

void timer0_isr(void) __interrupt(1)
{
    TH0 = 0x4C;             /* 65536 - 46080: 50 ms */
    TL0 = 0x00;
    if (++ticks == TICKS_PER_SECOND) {
        ticks = 0;
        second_passed = 1;
    }
}

static void timer0_init(void)
{
    TMOD = (TMOD & 0xF0) | 0x01; /* timer 0 in mode 1, 16 bits */
    TH0 = 0x4C;
    TL0 = 0x00;
    ET0 = 1;
    TR0 = 1;
}

void main(void)
{
    unsigned char seconds = 0;
    int c;

    serial_init();
    timer0_init();
    EA = 1;
    serial_puts("serial example\r\n");
    for (;;) {
        if (second_passed) {
            second_passed = 0;
            seconds++;
            serial_puts("tick\r\n");
            P1 = ~seconds;  /* the LEDs count the seconds */
        }
        c = serial_get();
        if (c >= 0)
            serial_put((char)c);
    }
}
