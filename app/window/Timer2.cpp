// The shared Timer2: the static file download and the firmware upgrade each
// bind a route to it at set-up, and every tick goes to the page whose job
// runs; the window knows neither job.
#include "app/window/TForm1.h"

#include <QTimer>

void TForm1::setUpTimer2()
{
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

// While a reply is being handled, the job's answer may wait behind it, so
// no tick counts towards a time-out until it is done.
void TForm1::Timer2Timer()
{
    if (HandlingReply)
        return;
    for (const TickRoute& route : Timer2Routes)
        route();
}
