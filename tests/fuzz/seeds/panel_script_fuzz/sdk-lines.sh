# Lines of generated SDK scripts and kernel-build scripts
export "CC=arm-himix200-linux-gcc"
export "LDFLAGS=-L/opt/hisi/lib -Wl,-rpath,/home/test/"
export "PATH=/opt/hisi/bin:$PATH"
export 'CFLAGS=-O2 -g' "CPP=cpp"
export ARCH=arm CROSS_COMPILE=arm-linux-gnueabihf- # kernel
export NM=nm; export AR=ar
SYSROOT=/opt/sysroot
PATH=/tc/bin:$PATH
export PATH SYSROOT PKG_CONFIG_PATH
CFLAGS=-O2; export CFLAGS
export LDFLAGS=-L"/opt/my dir"/lib BOARD=my\ board
export "IP" NETMASK
