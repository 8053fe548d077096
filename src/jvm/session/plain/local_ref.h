#pragma once
// Scoped owner of a JNI local reference: deleted when the owner goes, so a
// launcher thread that lives on never piles references up in the VM.
#include <utility>

#include "jvm/session/plain/jni_api.h"

namespace zelt {

template <typename Reference>
class LocalRef {
public:
    LocalRef(JNIEnv* env, Reference reference) : env_(env), reference_(reference) {}
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), reference_(std::exchange(other.reference_, nullptr)) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef& operator=(LocalRef&&) = delete;
    ~LocalRef() {
        if (reference_ != nullptr) (*env_)->DeleteLocalRef(env_, reference_);
    }

    Reference get() const { return reference_; }
    explicit operator bool() const { return reference_ != nullptr; }
    Reference release() { return std::exchange(reference_, nullptr); }

private:
    JNIEnv* env_;
    Reference reference_;
};

template <typename Reference>
LocalRef<Reference> makeLocalRef(JNIEnv* env, Reference reference) {
    return LocalRef<Reference>(env, reference);
}

}  // namespace zelt
