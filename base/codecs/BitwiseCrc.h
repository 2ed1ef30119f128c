#pragma once
// CRCs computed bit by bit, without tables, for callers that feed a few bytes
// or cannot spare the memory. Each comes in a byte form and a block form and
// updates the caller's value in place; no initial or final XOR is applied.
//
//   function      width  polynomial                    bit order
//   _Crc8          8     0x1D                          most significant first
//   _Crc16        16     0x8005                        most significant first
//   _Crc32        32     0x04C11DB7                    most significant first
//   _CrcCcitt16   16     0x1021                        most significant first
//   _CrcCcitt32   32     0xEDB88320 (0x04C11DB7 reflected)  least significant first
//
// _Crc8, _CrcCcitt16 and _CrcCcitt32 give the same values as TCRC8, TCRC16
// and TCRC32 from the same starting value.
#include <cstdint>

namespace TBinFileFuncs {

void _Crc8(std::uint8_t& crc, unsigned char byte);
void _Crc16(std::uint16_t& crc, unsigned char byte);
void _Crc32(std::uint32_t& crc, unsigned char byte);
void _CrcCcitt16(std::uint16_t& crc, unsigned char byte);
void _CrcCcitt32(std::uint32_t& crc, unsigned char byte);

// The block forms feed count bytes in order; nothing for count <= 0 or a null
// data.
void _Crc8(std::uint8_t& crc, const void* data, int count);
void _Crc16(std::uint16_t& crc, const void* data, int count);
void _Crc32(std::uint32_t& crc, const void* data, int count);
void _CrcCcitt16(std::uint16_t& crc, const void* data, int count);
void _CrcCcitt32(std::uint32_t& crc, const void* data, int count);

}  // namespace TBinFileFuncs
