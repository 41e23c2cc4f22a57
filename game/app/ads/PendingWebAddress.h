#pragma once

#include <string>

// A web address the splash-ad window queued; shutdown opens it when set.
struct PendingWebAddress {
    std::string address;
    bool isSet = false;
};
extern PendingWebAddress pendingWebAddress;
