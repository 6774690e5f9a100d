#pragma once
// The maker's name, postal address and links shown in the about box and used
// by the link labels. They are settings of this build, not facts of the
// program: the values below are placeholders to be replaced by the
// distributor's own.

struct TMakerInfo {
    const char* name;
    const char* street;
    const char* town;
    const char* country;
    const char* email;
    const char* web;
};

constexpr TMakerInfo MakerInfo = {
    "<maker name>",
    "<street and number>",
    "<postcode and town>",
    "<country>",
    "<maker e-mail address>",
    "<maker web address>",
};
