/*
 * Orders two texts with one ICU collator, built from the default locale on first use and then
 * kept, so a later change of that locale has no effect. Code-unit order decides when there is no
 * collator, when it fails or when it finds the texts equal.
 */
#include "Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstring>
#include <memory>

namespace EditorCore::Collation {
namespace {

std::unique_ptr<icu::Collator> makeCollator() {
    const icu::Locale& current = icu::Locale::getDefault();
    const bool posix = std::strcmp(current.getVariant(), "POSIX") == 0 ||
                       std::strcmp(current.getLanguage(), "c") == 0 || std::strcmp(current.getLanguage(), "") == 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : current, status));
    if (U_FAILURE(status) || !collator) {
        // ICU calls return at once when handed a failed status, so it is cleared before the root
        // locale is tried.
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (!collator) return nullptr;
    status = U_ZERO_ERROR;
    collator->setStrength(icu::Collator::SECONDARY);  // ignores case and width
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    return collator;
}

const icu::Collator* localized() {
    static const std::unique_ptr<icu::Collator> collator = makeCollator();
    return collator.get();
}

}  // namespace

int compare(TextView a, TextView b) {
    if (const icu::Collator* collator = localized()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                          static_cast<int32_t>(b.size()), status);
        if (U_SUCCESS(status) && result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
    }
    // "a" and "A" are equal at secondary strength and so get here, where "A" (0x41) comes before
    // "a" (0x61).
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace EditorCore::Collation
