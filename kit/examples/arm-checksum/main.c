/* Checks a block of flash against its stored CRC-32 and keeps the verdict for a debugger. */
#include "crc32.h"

static const uint8_t firmware[] = "123456789";
static const uint32_t expected = 0xCBF43926u; /* CRC-32 of "123456789" */

volatile int verdict; /* 1 good, -1 bad: watch it in the debugger */

int main(void)
{
    verdict = crc32(firmware, sizeof firmware - 1) == expected ? 1 : -1;
    for (;;) {
    }
}
