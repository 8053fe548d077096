#include <gtest/gtest.h>

#include "jvm/session/java_strings.h"

namespace zelt {
namespace {

// Just enough of a VM for the lookups that come before a string's array; any
// other call runs into a null slot.
int stringClass = 0;
int constructor = 0;
int arraysAsked = 0;

jclass JNICALL findClass(JNIEnv*, const char*) { return reinterpret_cast<jclass>(&stringClass); }
jmethodID JNICALL getMethodId(JNIEnv*, jclass, const char*, const char*) {
    return reinterpret_cast<jmethodID>(&constructor);
}
void JNICALL deleteLocalRef(JNIEnv*, jobject) {}
jcharArray JNICALL newCharArray(JNIEnv*, jsize) {
    ++arraysAsked;
    return nullptr;
}

// A text longer than a Java array holds is a failure like any other, not a
// throw: the VM's thread and the workers that serve second starts build
// strings, and nothing may be thrown across them.
TEST(JavaStrings, ATextTooLongForJavaIsAFailureNotAThrow) {
    JNINativeInterface_ table{};
    table.FindClass = findClass;
    table.GetMethodID = getMethodId;
    table.DeleteLocalRef = deleteLocalRef;
    table.NewCharArray = newCharArray;
    JNIEnv env = &table;
    if (sizeof(std::size_t) <= 4) GTEST_SKIP() << "a 32-bit process cannot even name such a text";
    // Never read: the length alone decides.
    const wchar_t text[] = L"x";
    const std::wstring_view tooLong(text, std::size_t{0x80000000});
    jstring result = nullptr;
    EXPECT_NO_THROW(result = toJavaString(tooLong, &env));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(arraysAsked, 0) << "the VM is not asked for an array it cannot make";
    EXPECT_EQ(toJavaString(std::wstring_view(text, 1), &env), nullptr) << "an ordinary text gets its array";
    EXPECT_EQ(arraysAsked, 1);
}

}  // namespace
}  // namespace zelt
