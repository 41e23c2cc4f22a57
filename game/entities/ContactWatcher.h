#pragma once

// Turns a creature that stays stuck against something. So far it holds nothing.
class ContactWatcher {
public:
    ContactWatcher() = default;
    ContactWatcher(const ContactWatcher&) = default;
    ContactWatcher& operator=(const ContactWatcher&) = default;
    virtual ~ContactWatcher() = default;
};
