/* Busy waiting, calibrated for a 12 MHz 8051. */
#ifndef DELAY_H
#define DELAY_H

void delay_ms(unsigned int ms);

#endif
