// A long conversation's hold on the link is a lease of the session: while one is held
// for a transfer, a comparison or a settings command, Receiver::LinkBusy() is true.
//
//   LinkBusyGuard busy = rx.session.take(Conversation::Settings);
#pragma once

#include "linksession.h"

using LinkBusyGuard = LinkLease;
