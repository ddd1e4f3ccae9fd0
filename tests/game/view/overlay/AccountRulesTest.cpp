// The account forms' e-mail rule and the privacy policy's address by country.
#include <gtest/gtest.h>

#include "game/view/overlay/settings/account/Validity.h"
#include "game/view/overlay/settings/menu/Default.h"
#include "gameconfig.h"

namespace {

using game::view::overlay::settings::account::isValidEmail;
using game::view::overlay::settings::account::isValidPassword;

// Runs tables of inputs through three stateless rules: the e-mail check, the password length check
// and the choice of the policy's address. Each row is traced by its input, so a failure names the
// row. The tests share no state and need no order.
TEST(AccountRules, EmailAddressesNeedAnAtAndADotAtLeastTwoPlacesAfterIt) {
    struct Case {
        const char* address;
        bool valid;
    };
    for (const auto& c : {Case{"a@b.c", true}, Case{"@b.c", true}, Case{"a@b.", true}, Case{"first.last@mail.example.org", true},
                          Case{"a@.c", false}, Case{"a.b@c", false}, Case{"abc", false}, Case{"", false}, Case{"a@b", false},
                          Case{"a.b@cd.e", true}, Case{"a@@b.c", true}, Case{"a@b@c", false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isValidEmail(c.address), c.valid);
    }
}

TEST(AccountRules, PasswordsAreCountedInBytesWithinBothLimits) {
    const lobby::model::Config::Range limits{4, 6};
    struct Case {
        std::string password;
        bool valid;
    };
    // The two umlauts are 4 bytes in UTF-8 and reach the lower limit; one umlaut and "b" are 3 and
    // miss it. That literal is split because "b" would otherwise be read as part of the hex
    // escape.
    for (const auto& c : {Case{"abc", false}, Case{"abcd", true}, Case{"abcdef", true}, Case{"abcdefg", false},
                          Case{"\xc3\xa4\xc3\xb6", true}, Case{"\xc3\xa4" "b", false}}) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(isValidPassword(c.password, limits), c.valid);
    }
    // Without a configuration the defaults hold: 4 to 20.
    const auto defaults = game::view::overlay::settings::account::passwordLimits();
    EXPECT_EQ(defaults, (lobby::model::Config::Range{4, 20}));
}

TEST(AccountRules, ThePrivacyPolicyIsGermanForGermanyAndTheSimulatorOnly) {
    const std::string base = gameconfig().legalPagesBaseUrl;
    // Drops one trailing slash, so the expected address has a single slash at the joint.
    const std::string root = base.back() == '/' ? base.substr(0, base.size() - 1) : base;
    struct Case {
        const char* country;
        bool simulator;
        const char* language;
    };
    // The country's case does not matter, and the simulator flag outweighs the country, as the row
    // for "FR" shows.
    for (const auto& c : {Case{"DE", false, "de_DE"}, Case{"de", false, "de_DE"}, Case{"AT", false, "en_US"}, Case{"US", false, "en_US"},
                          Case{"EN", false, "en_US"}, Case{"", false, "en_US"}, Case{"FR", true, "de_DE"}}) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(game::view::overlay::settings::menu::Default::privacyPolicyUrl(c.country, c.simulator),
                  root + "/" + c.language + "/privacy/main");
    }
}

}  // namespace
