// Which page handles each reply the dispatcher recognises: every page binds
// its replies here, so one look shows where a reply goes. A kind without a
// route has no effect.
#include "app/window/TForm1.h"

void TForm1::bindReplyRoutes()
{
    using ReplyRecognition::ReplyKind;
    ReplyRoutes[ReplyKind::RadioFrame] = [this](std::string_view package, std::size_t) { RadioReply(package); };
}
