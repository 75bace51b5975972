// VORNWAD_UNDER_ASAN is 1 in a build with AddressSanitizer, which manages
// memory its own way: no mappings of our own, no address-space limits.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VORNWAD_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNWAD_UNDER_ASAN 1
#endif
#endif
#ifndef VORNWAD_UNDER_ASAN
#define VORNWAD_UNDER_ASAN 0
#endif
