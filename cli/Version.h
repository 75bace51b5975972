// Product and version names, shared by the tool's --version text and its
// Windows version resource (hence plain macros).
#pragma once

#define VORNWAD_PRODUCT_NAME "Vorn Wad to Pellmar Compatibility Tool"
#define VORNWAD_PRODUCT_VERSION "2.0"
#define VORNWAD_FILE_VERSION "2.0.1.0"
#define VORNWAD_FILE_VERSION_NUMBERS 2, 0, 1, 0
