/* Toggles the LED on pin C13 of a Cortex-M3 board (STM32F103 "blue pill" layout). */
#include <stdint.h>

#define RCC_APB2ENR (*(volatile uint32_t *)0x40021018u)
#define GPIOC_CRH   (*(volatile uint32_t *)0x40011004u)
#define GPIOC_ODR   (*(volatile uint32_t *)0x4001100Cu)

void delay_cycles(uint32_t count); /* delay.s */

int main(void)
{
    RCC_APB2ENR |= 1u << 4;                         /* clock for port C */
    GPIOC_CRH = (GPIOC_CRH & ~(0xFu << 20)) | (0x2u << 20); /* C13: push-pull output */
    for (;;) {
        GPIOC_ODR ^= 1u << 13;
        delay_cycles(4000000u);
    }
}
