// The one translation unit that compiles stb_image_write for the encoder comparison.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
