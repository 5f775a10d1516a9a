#pragma once
// libRomwriter: turns a firmware file in Intel HEX form into the raw flash image a meter takes.
//
// Both routines read `source` (Intel HEX: data, end-of-file, extended segment and extended linear
// address records; start address records are accepted and carry nothing into the image), check every
// record's checksum, and write to `target` the bytes from the lowest address the file holds to the
// highest, gaps filled with 0xFF. They return the CRC-32 (IEEE 802.3, as zlib computes it) of the
// image as a 32-bit bit pattern. On a file they cannot use they write no image (an existing target
// is removed) and return one of the negative codes below; the image at the target is what tells
// success, since a CRC may itself read as a negative number.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum RomwriterError {
    ROMWRITER_CANNOT_READ = -1,  /* the source cannot be opened or read */
    ROMWRITER_BAD_RECORD = -2,   /* a line is not a well-formed record */
    ROMWRITER_BAD_CHECKSUM = -3, /* a record's checksum does not match */
    ROMWRITER_NO_END = -4,       /* no end-of-file record: the file is cut short */
    ROMWRITER_TOO_LARGE = -5,    /* the image would exceed the largest flash */
    ROMWRITER_OVERLAP = -6,      /* two records give one address different bytes */
    ROMWRITER_CANNOT_WRITE = -7, /* the target cannot be written */
};

/* Linear-family meters. */
int32_t WriteFileFunction(const char* source, const char* target);
/* A(8)-family meters: the same image. */
int32_t WriteFileQuadrix(const char* source, const char* target);

#ifdef __cplusplus
}
#endif
