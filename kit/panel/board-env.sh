#!/bin/sh
# Environment of the Tessaly ARM Linux board, sourced by /etc/init.d/rcS at boot.
# The board panel (Brevik) edits the values set below; every other line is kept as written.

# --- Network ---
export NET_ENABLE=YES
export NET_IFACE=eth0
export NET_DHCP=FALSE
export IPADDR=192.168.0.10   # address of the board on the bench network
export NETMASK=255.255.255.0
#export GATEWAY=10.0.0.1
export GATEWAY=192.168.0.1
export DNS_SERVER=192.168.0.1
export HOSTNAME="tessaly-board"
export TELNETD=OFF
export HTTPD_PORT=80

# --- Serial console ---
export CONSOLE_DEV=ttyS0
export CONSOLE_BAUD="115200"
export CONSOLE_FRAMING=8N1
export CONSOLE_FLOW=none
export GETTY=YES
export LOGIN_BANNER='Welcome to the Tessaly board #1'

# --- Boot ---
export KERNEL_IMAGE=/boot/zImage
export ROOT_DEV=/dev/mmcblk0p2
export BOOTARGS="console=ttyS0,115200 root=/dev/mmcblk0p2 rw rootwait"
export BOOT_DELAY=3
export FSCK_ON_BOOT=ON
export WATCHDOG=TRUE
export APP_AUTOSTART=/opt/app/start.sh

# --- Display ---
export DISPLAY_ENABLE=ON
export DISPLAY_OUTPUT="lcd&hdmi"
export LCD_WIDTH=800
export LCD_HEIGHT=480
export LCD_BPP=16
export BACKLIGHT=80
export SPLASH_IMAGE=/usr/share/splash/tessaly.png
export TOUCH_DEV=/dev/input/event0
export TOUCH_CALIBRATE=NO

# --- Not in the map: shown under "Other settings" ---
export TZ=UTC
export PATH="/opt/app/bin:$PATH"
export LD_LIBRARY_PATH
LOG_LEVEL=2
export LOG_LEVEL

[ -f /etc/board.local ] && . /etc/board.local
