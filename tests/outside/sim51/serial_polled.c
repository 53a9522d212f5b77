/* Sends a text through the serial port in mode 1, polling TI, at 9600 baud from timer 1 in
   mode 2 (SMOD set); counts the polls. */
#include <8051.h>

__data __at(0x39) unsigned int polls;
const char text[] = "Hello, s51!\r\n";

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    const char *p;
    SCON = 0x50;
    PCON |= 0x80;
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
