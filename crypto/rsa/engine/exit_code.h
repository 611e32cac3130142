#pragma once

namespace rsa {

enum class EngineExitCode : unsigned {
    Success = 0,
    OutOfMemory = 1,
    InputMissing = 2,
    FileError = 3,    ///< the input is no message, or the output cannot be written
    NoResources = 7,  ///< to start the engine, or to compress
    UnknownOperation = 8,
    SigningFailed = 20,
    EncryptionFailed = 21,
    CompressionFailed = 23,
    SignatureUnreadable = 30,  ///< a signature that is merely bad is no failure
    DecryptionFailed = 31,
    ConventionalDecryptionFailed = 32,
    DecompressionFailed = 33,
    NotInitialised = 50,
};

/// Thrown to end an operation at once, after its reason is in the protocol. It never leaves the engine.
struct EngineExit {
    EngineExitCode code;
};

}  // namespace rsa
