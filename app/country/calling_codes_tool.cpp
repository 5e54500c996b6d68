// Build-time helper: prints "<ISO code> <calling code> <main>" for every region
// that libphonenumber knows (main is 1 for the main region of a calling code
// that several regions share), so the program itself need not load the library.

#include <phonenumbers/phonenumberutil.h>

#include <cstdio>
#include <set>
#include <string>

int main() {
    auto* util = i18n::phonenumbers::PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util->GetSupportedRegions(&regions);
    for (const auto& r : regions) {
        const int calling = util->GetCountryCodeForRegion(r);
        if (calling <= 0) continue;
        std::string mainRegion;
        util->GetRegionCodeForCountryCode(calling, &mainRegion);
        std::printf("%s %d %d\n", r.c_str(), calling, mainRegion == r ? 1 : 0);
    }
    return 0;
}
