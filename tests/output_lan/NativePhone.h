// A phone outside Wine, on the system's own sockets: Wine's sockets report a connection the
// server reset as an orderly end once the bytes already received are read.
#pragma once
#include <stddef.h>

enum NativeEnd { kNativeEnd, kNativeReset, kNativeFailed };

// Connects to 127.0.0.1:port, asks for the file, reads `first` bytes, reads nothing for
// pauseMs, then reads on until the connection ends. *pGot: the bytes read.
NativeEnd NativeFetchWithPause(int port, size_t first, unsigned pauseMs, size_t* pGot);

// Connects to 127.0.0.1:port with a receive buffer of about rcvBuf bytes, asks for the file and
// reads it at bytesPerSec from the request on (never ahead of that pace, catching up after a
// delay), until the connection ends. *pGot: the bytes read.
NativeEnd NativeFetchPaced(int port, double bytesPerSec, int rcvBuf, size_t* pGot);
