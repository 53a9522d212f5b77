/* The 8051 has no timer 2: a byte written where an 8052 has T2CON (RCLK and TCLK) leaves
   the serial port on timer 1, and mode 1 sends. */
#include <8051.h>

__sfr __at(0xC8) T2CON_OF_8052;
__data __at(0x30) unsigned int polls;
const char text[] = "Timer 1 clocks\r\n";

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    const char *p;
    T2CON_OF_8052 = 0x30;
    SCON = 0x50;
    PCON |= SMOD;
    TMOD = 0x20;
    TH1 = 0xFA;
    TL1 = 0xFA;
    TR1 = 1;
    for (p = text; *p; p++) {
        SBUF = *p;
        while (!TI)
            polls++;
        TI = 0;
    }
    TR1 = 0;
    stop();
}
