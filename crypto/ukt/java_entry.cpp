// The native method make of the Java class UktNative: one whole operation per call, traced into jukt.log.

#include "crypto/ukt/context.h"
#include "crypto/ukt/names.h"
#include "crypto/ukt/operations.h"
#include "crypto/ukt/ukt.h"
#include "crypto/ukt/ukt_owners.h"
#include "kernel/data/binding/export.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_system.h"

#include <jni.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr char kLogFile[] = "jukt.log";
constexpr jsize kPathLimit = 511;
constexpr jsize kSecretLimit = 99;

enum Command : jint { Sign = 0, Encrypt = 1, Decrypt = 2, EncryptPacked = 3 };

constexpr jint kDone = 0;
constexpr jint kFailed = 1;

/// The log switch of the latest call.
bool logging = false;

void logLine(const std::string& text)
{
    if (!logging)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S", &local);
    if (!platform::appendToFile(kLogFile, std::string(stamp) + " " + text + "\n"))
        std::fputs("Error Write Log", stdout);
}

/// The text of a byte array up to its first zero byte, its end or the limit, whichever comes first.
std::string textOf(JNIEnv* env, jbyteArray array, jsize limit)
{
    if (!array)
        return {};
    const jsize length = env->GetArrayLength(array);
    std::string text(static_cast<std::size_t>(std::min(length, limit)), '\0');
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

/// Calls one of the object's (String) methods; false when it is missing or throws.
bool callBack(JNIEnv* env, jobject object, const char* method, const std::string& text)
{
    jclass objectClass = env->GetObjectClass(object);
    jmethodID callee = objectClass ? env->GetMethodID(objectClass, method, "(Ljava/lang/String;)V") : nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID constructor = stringClass ? env->GetMethodID(stringClass, "<init>", "([BII)V") : nullptr;
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    if (!callee || !constructor || !bytes) {
        env->ExceptionClear();
        return false;
    }
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    jobject string = env->NewObject(stringClass, constructor, bytes, 0, static_cast<jint>(text.size()));
    if (string)
        env->CallVoidMethod(object, callee, string);
    const bool called = string && !env->ExceptionCheck();
    env->ExceptionClear();
    env->DeleteLocalRef(string);
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(objectClass);
    return called;
}

/// Hands the signers of a decrypted file to the object: 0, or the failing call's code.
int reportSigners(JNIEnv* env, jobject object, DContext* context)
{
    int count = 0;
    if (const int code = I_ZBRGetSignContextCount(context, &count)) {
        std::fputs("\n", stdout);
        return code;
    }
    logLine("found sign=" + std::to_string(count));
    for (int index = 0; index < count; ++index) {
        ukt::LibraryText name;
        if (const int code = I_ZBRGetNameFromSignContext(context, &name.text, index))
            return code;
        if (name.text) {
            const bool called = callBack(env, object, "setSignID", name.text);
            logLine(name.text);
            ukt::LibraryText keyId;
            if (called && I_ZBRGetKeyIDFromSignContext(context, &keyId.text, index) == 0 && keyId.text)
                callBack(env, object, "setSignKeyID", keyId.text);
            if (!called)
                return ZBR_FAILED;
        }
        if (I_ZBRGetPackFlag(context) == 1) {
            if (!callBack(env, object, "setFlag", "PACK"))
                return ZBR_FAILED;
            logLine("Set flag PACK");
        }
    }
    return 0;
}

struct Arguments {
    std::string pubDir, secDir, fileIn, fileOut, zbrName, zbrPass, userName;
    jint command = 0;
};

int run(JNIEnv* env, jobject object, const Arguments& a, ukt::Context& context)
{
    switch (a.command) {
    case Sign:
        if (const int code = ukt::createEContext(context))
            return code;
        return I_ZBRMakeSignFile(context.get(), a.fileIn.c_str(), a.fileOut.c_str(), a.pubDir.c_str(), a.secDir.c_str(),
                                 a.zbrName.c_str(), a.zbrPass.c_str());
    case Encrypt:
    case EncryptPacked: {
        if (const int code = ukt::createEContext(context))
            return code;
        std::string password = ukt::storedText(a.zbrPass.c_str());
        if (const int code = ukt::addAllRecipients(*context, a.pubDir.c_str(), a.secDir.c_str(),
                                                   ukt::storedText(a.zbrName.c_str()), password))
            return code;
        return a.command == Encrypt ? I_ZBREncodeFile(context.get(), a.fileIn.c_str(), a.fileOut.c_str())
                                    : I_ZBREncodePackFile(context.get(), a.fileIn.c_str(), a.fileOut.c_str());
    }
    case Decrypt:
        if (const int code = ukt::createDContext(context))
            return code;
        if (const int code = I_ZBRAddAllPubKeysToDContext(context.get(), a.pubDir.c_str(), a.secDir.c_str(),
                                                          a.zbrName.c_str(), a.zbrPass.c_str(), a.pubDir.c_str()))
            return code;
        if (const int code = I_ZBRDecodeFile(a.fileIn.c_str(), a.fileOut.c_str(), context.get()))
            return code;
        return reportSigners(env, object, context.get());
    default:
        return 0;
    }
}

}  // namespace

// The result is all that the Java side learns, a failure included: nothing is thrown into it.
EXPORTED jint JNICALL Java_UktNative_make(JNIEnv* env, jobject object, jbyteArray pubDir, jbyteArray secDir,
                                          jbyteArray fileIn, jbyteArray fileOut, jint command, jbyteArray zbrName,
                                          jbyteArray zbrPass, jbyteArray userName, jbyteArray /*userPass: not used*/,
                                          jint log)
{
    return platform::guardExport(platform::FailureCodes<jint>{kFailed, kFailed}, [&] {
        const Arguments arguments{textOf(env, pubDir, kPathLimit),    textOf(env, secDir, kPathLimit),
                                  textOf(env, fileIn, kPathLimit),    textOf(env, fileOut, kPathLimit),
                                  textOf(env, zbrName, kSecretLimit), textOf(env, zbrPass, kSecretLimit),
                                  textOf(env, userName, kPathLimit),  command};
        logging = log != 0;
        logLine("pubDir=" + arguments.pubDir);
        logLine("secDir=" + arguments.secDir);
        logLine("fileIn=" + arguments.fileIn);
        logLine("fileOut=" + arguments.fileOut);
        logLine("zbrName=" + arguments.zbrName);
        logLine("userName=" + arguments.userName);
        logLine("command=" + std::to_string(command));

        ukt::Context context;
        const int code = run(env, object, arguments, context);
        if (code != 0) {
            char* text = nullptr;  // the context's own, not handed out
            I_ZBRGetLastError(context.get(), &text);
            logLine("Error [" + std::to_string(code) + "] - " + (text ? text : "") + "\n");
        }
        return code == 0 ? kDone : kFailed;
    });
}
