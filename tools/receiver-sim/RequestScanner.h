#pragma once
// Cuts the byte stream from the tool into requests: "$$" frames, bare "$$"
// commands, STX/ETX board frames, 0x96 radio frames (cut by their length
// byte) and text lines ending in CR LF. The NUL the
// tool writes after most text commands is skipped. Bytes that start none of
// these are dropped, so the scanner finds the next request after noise.
#include "tools/receiver-sim/Request.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace receiver_sim {

class RequestScanner {
public:
    // The whole size of a request that starts with a given "$$" head, from
    // the bytes received so far (which start with the head): nullopt while
    // more bytes are needed, 0 when these bytes cannot be such a request.
    using FrameSize = std::function<std::optional<std::size_t>(std::string_view)>;

    // Requests with a layout other than the "$$" frame's declare their size.
    void setFrameSize(const std::string& head, FrameSize size);

    std::vector<Request> feed(std::string_view bytes);

private:
    enum class Step { Took, Skipped, NeedMore };

    Step scanDollar(std::vector<Request>& out);
    Step scanBoardFrame(std::vector<Request>& out);
    Step scanRadioFrame(std::vector<Request>& out);
    Step scanTextLine(std::vector<Request>& out);
    void take(Request::Kind kind, std::string key, std::size_t size, std::vector<Request>& out);

    std::string pending_;
    std::map<std::string, FrameSize> frameSizes_;
};

}  // namespace receiver_sim
