#pragma once

// The token crypto library: GOST key containers in a folder or on a token, signed files and files encrypted for several
// recipients. A plain C interface, for outside callers as much as for the crypto module over it; texts are
// zero-terminated, names and passwords cp1251, folders and files as given. Every buffer that the library hands out,
// and every context, is released with I_ZBRFree, which leaves any other pointer alone. The library has no locks
// but for the record of what it handed out: one thread at a time.

#include "kernel/data/binding/export.h"

#include <cstdint>

/// One structure serves both kinds of context; callers only hold the pointer.
struct ZbrContext;
using EContext = ZbrContext;
using DContext = ZbrContext;

/// Writes the token password, zero-terminated, into the buffer of the given size and returns non-zero, or 0 to refuse.
using ETokenPasswordCallbackFun = int (*)(char* buffer, int size, int, int);

/// Results; other values are the primitives' own codes passed through.
enum ZbrResult : int {
    ZBR_OK = 0,
    ZBR_FAILED = 1,
    ZBR_NAME_TOO_LONG = 101,
    ZBR_BAD_SECRET_RECORDS = 102,
    ZBR_CANNOT_OPEN = 104,
    ZBR_WRITE_FAILED = 105,
    ZBR_CLOSE_FAILED = 106,
    ZBR_KEY_FILE_UNREADABLE = 107,
    ZBR_NO_FILE_NAME = 108,
    ZBR_BAD_DATE = 109,
    ZBR_BAD_PUBLIC_RECORD = 110,
    ZBR_NULL_CONTEXT = 111,
    ZBR_BAD_SIGNATURE_BLOCK = 112,
    ZBR_NO_KEY = 113,
    ZBR_BAD_CONTAINER = 114,
    ZBR_NO_KEY_ID = 115,
    ZBR_NO_NAME = 116,
    ZBR_WRONG_PASSWORD = 117,
    ZBR_NO_CURRENT_KEY = 119,
    ZBR_NOT_ENCRYPTED = 120,
    ZBR_TOKEN_FAILED = 122,
    ZBR_NO_TOKEN = 123,
    ZBR_TOKEN_LOGIN_REFUSED = 124,
    ZBR_BAD_TOKEN_PATH = 126,
    ZBR_OUT_OF_MEMORY = 200,
    ZBR_BAD_PACKED_SIZE = 201,
};

EXPORTED ETokenPasswordCallbackFun I_ZBRSetETokenPasswordCallbackFun(ETokenPasswordCallbackFun fn);

EXPORTED int I_ZBRCreateEContext(EContext** out);
EXPORTED int I_ZBRAddToEContext(EContext* ctx, const char* pubDir, const char* secDir, const char* userName,
                                const char* password, const char* recipientPubDir, const char* recipientName, int byId);
EXPORTED int I_ZBREncodeFile(EContext* ctx, const char* inFile, const char* outFile);
EXPORTED int I_ZBREncodePackFile(EContext* ctx, const char* inFile, const char* outFile);

EXPORTED int I_ZBRCreateDContext(DContext** out, const char* encodedFile);
EXPORTED int I_ZBRAddToDContext(DContext* ctx, const char* pubDir, const char* secDir, const char* userName,
                                const char* password, const char* senderPubDir, const char* senderName, int byId);
EXPORTED int I_ZBRAddAllPubKeysToDContext(DContext* ctx, const char* pubDir, const char* secDir, const char* userName,
                                          const char* password, const char* keyDir);
EXPORTED int I_ZBRDecodeFile(const char* inFile, const char* outFile, DContext* ctx);

EXPORTED int I_ZBRVerifySignFile(DContext* ctx, const char* file);
EXPORTED int I_ZBRMakeSignFile(EContext* ctx, const char* inFile, const char* outFile, const char* pubDir,
                               const char* secDir, const char* userName, const char* password);

EXPORTED int I_ZBRGetSignContextCount(DContext* ctx, int* out);
EXPORTED int I_ZBRGetNameFromSignContext(DContext* ctx, char** out, int index);
EXPORTED int I_ZBRGetKeyIDFromSignContext(DContext* ctx, char** out, int index);
EXPORTED int I_ZBRGetPackFlag(DContext* ctx);
EXPORTED void I_ZBRGetLastError(ZbrContext* ctx, char** out);
EXPORTED void I_ZBRFree(void** p);

/// The first character of current becomes the key's flag: "1" makes it the user's current key. outKeyId takes 64
/// hexadecimal digits and outPubKey 200, each with a terminator.
EXPORTED int I_ZBRMakeKey(const char* pubDir, const char* secDir, const char* userName, const char* password,
                          const char* createDate, const char* validDate, const char* current, char* outKeyId,
                          char* outPubKey);
/// The dates take 10 characters each with a terminator.
EXPORTED int I_ZBRGetKey(const char* pubDir, const char* secDir, const char* userName, const char* password,
                         char* outCreateDate, char* outValidDate, char* outKeyId, char* outPubKey);
EXPORTED int I_ZBRChangeContPsw(const char* secDir, const char* userName, const char* oldPassword,
                                const char* newPassword);
EXPORTED int I_ZBRAddPubKey(const char* pubDir, const char* userName, const char* recordFile);
EXPORTED int I_ZBRGetCountPubKey(const char* pubDir, int* out);
/// outName takes a name of up to 63 characters and its terminator.
EXPORTED int I_ZBRGetPubKeyFromNumber(const char* pubDir, char* outName, int index);
