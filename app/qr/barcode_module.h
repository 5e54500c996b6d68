#pragma once
// The C interface of data/libtavu_barcodes.so, the part of the code scanner
// that uses zxing-cpp. Loaded on the first picture to read, so the decoder's
// library stays out of the program's start.

extern "C" {

// One code found: its text (UTF-8; null for a code without a text value)
// and the name of its format ("QRCode", "EAN-13", ...).
typedef void (*TavuBarcodeFound)(void* context, const char* text, const char* format);

struct TavuBarcodesApi {
    // Searches an 8-bit grey picture; calls `found` for each code, in the
    // decoder's order.
    void (*decode)(const unsigned char* grey, int width, int height, int bytesPerLine, bool tryHarder, void* context,
                   TavuBarcodeFound found);
};

const TavuBarcodesApi* tavu_barcodes_api();
}

#define TAVU_BARCODES_SYMBOL "tavu_barcodes_api"
#define TAVU_BARCODES_FILE "libtavu_barcodes.so"
