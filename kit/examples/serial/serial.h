/* Interrupt-driven serial port at 9600 baud (11.0592 MHz crystal, timer 1 in mode 2). */
#ifndef SERIAL_H
#define SERIAL_H

void serial_init(void);
/* Sends one byte, waiting while the previous one is still going out. */
void serial_put(char c);
void serial_puts(const char *s);
/* Returns the byte received last, or -1 when none came since the previous call. */
int serial_get(void);

/* SDCC needs an interrupt routine's prototype where main() is compiled. */
void serial_isr(void) __interrupt(4);

#endif
