# CMake generated Testfile for 
# Source directory: /work/main/panel
# Build directory: /work/main/build/panel
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
