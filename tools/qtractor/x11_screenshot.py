#!/usr/bin/env python3
# A picture of the X display (or of a region of it) as PNG, where no screenshot tool is installed:
#   x11_screenshot.py out.png [x y width height]
import ctypes, ctypes.util, sys, zlib, struct
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library('X11'))
class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int), ('format', ctypes.c_int),
                ('data', ctypes.POINTER(ctypes.c_ubyte)), ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int), ('depth', ctypes.c_int),
                ('bytes_per_line', ctypes.c_int), ('bits_per_pixel', ctypes.c_int)]
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
d = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(d)
X, Y, W, H = [int(v) for v in (sys.argv[2:6] if len(sys.argv) > 5 else (0, 0, 1600, 1000))]
img = x.XGetImage(d, root, X, Y, W, H, 0xFFFFFFFF, 2).contents
raw = ctypes.string_at(img.data, img.bytes_per_line * H)
rows = []
for r in range(H):
    line = raw[r * img.bytes_per_line: r * img.bytes_per_line + W * 4]
    px = bytearray(W * 3)
    px[0::3] = line[2::4]; px[1::3] = line[1::4]; px[2::3] = line[0::4]
    rows.append(b'\x00' + bytes(px))
def chunk(t, data): return struct.pack('>I', len(data)) + t + data + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
open(sys.argv[1], 'wb').write(png)
