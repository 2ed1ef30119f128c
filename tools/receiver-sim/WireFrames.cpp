/*
 * Builds and reads the simulator's wire frames: "$$" frames with a little-endian length word and a
 * trailing XOR byte, and NMEA GGA lines with a "*hh" checksum. Both checksums come from one XOR
 * helper over the bytes each one covers.
 */
#include "tools/receiver-sim/WireFrames.h"

#include <cstdio>

namespace receiver_sim {

namespace {

unsigned char xorOf(std::string_view bytes)
{
    unsigned char sum = 0;
    for (char c : bytes)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

}  // namespace

std::string dollarFrame(std::string_view type, std::string_view data)
{
    std::string frame = "$$";
    frame.append(type.substr(0, 2));
    // The length goes low byte first, so a data size of 0x0102 is written as 02 then 01. Sizes
    // above 65535 lose their upper bits.
    frame.push_back(static_cast<char>(data.size() & 0xFF));
    frame.push_back(static_cast<char>((data.size() >> 8) & 0xFF));
    frame.append(data);
    frame.push_back(static_cast<char>(xorOf(frame)));
    frame.append("\r\n");
    return frame;
}

std::size_t dollarDataLength(std::string_view frame)
{
    return static_cast<unsigned char>(frame[4]) | static_cast<unsigned char>(frame[5]) << 8;
}

std::string_view dollarData(std::string_view frame)
{
    return frame.substr(6, dollarDataLength(frame));
}

std::string fieldText(std::string_view field)
{
    return std::string(field.substr(0, field.find('\0')));
}

std::size_t checksumOffset(std::string_view frame)
{
    if (frame.size() < 6)
        return std::string_view::npos;
    const std::size_t length = dollarDataLength(frame);
    // The byte at length + 6 must exist. A data length of 2 puts the checksum at offset 8, so the
    // frame needs at least 9 bytes.
    return frame.size() > length + 6 ? length + 6 : std::string_view::npos;
}

bool dollarFrameChecksumOk(std::string_view frame)
{
    const std::size_t at = checksumOffset(frame);
    return at != std::string_view::npos && xorOf(frame.substr(0, at)) == static_cast<unsigned char>(frame[at]);
}

std::string ggaSentence(std::time_t utc, unsigned number)
{
    std::tm time{};
    gmtime_r(&utc, &time);
    char body[96];
    std::snprintf(body, sizeof body, "GPGGA,%02d%02d%02d.00,3150.7815,N,11711.9295,E,1,10,0.9,42.5,M,-3.2,M,,%04u",
                  time.tm_hour, time.tm_min, time.tm_sec, number % 10000);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", xorOf(body));
    return std::string("$") + body + tail;
}

}  // namespace receiver_sim
