/* Sends a text from the serial interrupt in mode 1 (timer 1, mode 2, SMOD set), then two
   bytes in mode 2 at the oscillator's rate, polling TI. */
#include <8051.h>
#include "free_stack.h"

__data __at(0x30) unsigned char sent;
__data __at(0x31) unsigned char done;
__data __at(0x32) unsigned int waits;
const char text[] = "Sent from the interrupt.\r\n";
const char *next = text;

void serial_isr(void) __interrupt(4)
{
    if (TI) {
        TI = 0;
        if (*next) {
            SBUF = *next++;
            sent++;
        } else {
            done = 1;
        }
    }
}

void stop(void)
{
    for (;;)
        ;
}

void main(void)
{
    SCON = 0x40;
    PCON |= 0x80;
    TMOD = 0x20;
    TH1 = 0xFD;
    TL1 = 0xFD;
    TR1 = 1;
    ES = 1;
    EA = 1;
    TI = 1; /* the interrupt sends the first byte */
    while (!done)
        waits++;
    EA = 0;
    TR1 = 0;
    SCON = 0x80;
    SBUF = 'M';
    while (!TI)
        ;
    TI = 0;
    SBUF = '2';
    while (!TI)
        ;
    TI = 0;
    clear_free_stack(0x30);
    stop();
}
