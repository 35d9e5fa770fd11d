#!/usr/bin/python3
# Presses X key codes through XTest as a keyboard sends them, for the keys
# xdotool would bind to a spare key code instead (AltGr, 108 on a PC keyboard):
#   xtest_keys.py +108 17 -108     +N press, -N release, N press and release
import ctypes
import os
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
if not display:
    sys.exit("xtest_keys: cannot open the display")


def send(code, press):
    xtst.XTestFakeKeyEvent(display, code, press, 0)
    x11.XFlush(display)
    time.sleep(0.03)  # xdotool's gap between keys


for word in sys.argv[1:]:
    if word[0] == "+":
        send(int(word[1:]), True)
    elif word[0] == "-":
        send(int(word[1:]), False)
    else:
        send(int(word), True)
        send(int(word), False)
x11.XCloseDisplay(display)
