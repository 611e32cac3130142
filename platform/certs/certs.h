#pragma once

// The certificate layer: key carriers, keys, X.509 certificates and requests, and CMS, over OpenSSL 3 with the
// GOST engine.

#include "platform/certs/authority.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/cms.h"
#include "platform/certs/code.h"
#include "platform/certs/engine.h"
#include "platform/certs/keys.h"
#include "platform/certs/request.h"
#include "platform/certs/trust.h"
