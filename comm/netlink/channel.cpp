#include "comm/tcp/shell/shell.h"

const tcplink::Channel tcplink::kChannel = tcplink::Channel::Vor;
