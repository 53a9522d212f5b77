/* Serial port driver: timer 1 makes the baud rate, the serial interrupt keeps the flags. */
#include <8051.h>
#include "serial.h"

static volatile __bit tx_busy;
static volatile int rx_byte = -1;

void serial_init(void)
{
    SCON = 0x50;            /* mode 1, 8 data bits, receiver on */
    PCON |= 0x80;           /* SMOD: double baud rate */
    TMOD = (TMOD & 0x0F) | 0x20; /* timer 1 in mode 2, auto-reload */
    TH1 = 0xFA;             /* 9600 baud with SMOD at 11.0592 MHz */
    TL1 = 0xFA;
    TR1 = 1;
    tx_busy = 0;
    ES = 1;
}

void serial_isr(void) __interrupt(4)
{
    if (RI) {
        RI = 0;
        rx_byte = SBUF;
    }
    if (TI) {
        TI = 0;
        tx_busy = 0;
    }
}

void serial_put(char c)
{
    while (tx_busy) {
    }
    tx_busy = 1;
    SBUF = c;
}

void serial_puts(const char *s)
{
    while (*s)
        serial_put(*s++);
}

int serial_get(void)
{
    int c;
    ES = 0;
    c = rx_byte;
    rx_byte = -1;
    ES = 1;
    return c;
}
