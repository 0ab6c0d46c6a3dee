# Cross-building calc/ and its tests for 32-bit Linux on ARM (Raspberry Pi OS 32-bit) from
# Debian x86-64 (scripts/setup cross-armhf). Debian's cross compiler brings its own C and C++
# libraries under /usr/arm-linux-gnueabihf, where qemu finds them too; no armhf Qt is used.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm;-L;/usr/arm-linux-gnueabihf)
