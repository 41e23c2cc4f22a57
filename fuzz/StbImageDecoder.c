/* Debian's stb_image compiled from its header, as Debian's libstb builds it, so that in the fuzz
   build the sanitizers and the fuzzers' coverage reach inside the picture decoders. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
