/*
 * Checks which optional-content layers are on, and which membership expressions are visible, for
 * one small PDF with three groups. The fixture opens it, takes its default configuration and
 * builds a context, and the tests change states only in a context. State reads a group through a
 * given context, while Visible evaluates a membership object through the fixture's own.
 */
#include <gtest/gtest.h>

#include <string>

#include "corvan/layers.h"
#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

// Groups 5, 6 and 7; A and B of a radio-button group; an alternate configuration that keeps the default states.
const std::string kLayers = fixtures::Pdf({
    "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R 7 0 R] /D << /OFF [6 0 R] "
    "/RBGroups [[5 0 R 6 0 R]] /AS [<< /Event /View /Category [/View] /OCGs [7 0 R] >>] >> "
    "/Configs [<< /BaseState /Unchanged /ON [6 0 R] >>] >> >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>",
    fixtures::Stream("", ""),
    "<< /Type /OCG /Name (A) >>",
    "<< /Type /OCG /Name (B) >>",
    "<< /Type /OCG /Name (C) /Usage << /View << /ViewState /OFF >> >> >>",
    "<< /Type /OCMD /VE [/And 5 0 R [/Not 6 0 R]] >>",
    "<< /Type /OCMD /OCGs [5 0 R 6 0 R] /P /AnyOff >>",
});

// The context is built last, from the configuration, and destroyed before the document it came
// from.
struct Layers : ::testing::Test {
    void SetUp() override {
        doc = calls::Open(kLayers);
        Ok(ZDL_PDFDocGetOCGConfig(doc, &config));
        for (int i = 0; i < 3; ++i) Ok(ZDL_OCGCreateFromObj(calls::Object(doc, uint32_t(5 + i)), &groups[i]));
        Ok(ZDL_OCGContextCreateFromConfig(config, &context));
    }
    void TearDown() override {
        Ok(ZDL_OCGContextDestroy(context));
        Ok(ZDL_PDFDocDestroy(doc));
    }
    // The group is an index from 0 to 2, standing for objects 5 to 7. The context is a parameter
    // so that a second one can be compared.
    bool State(ZDL_OCGContext c, int group) {
        bool on = false;
        Ok(ZDL_OCGContextGetState(c, groups[group], &on));
        return on;
    }
    // Takes an object number, here 8 or 9, not an index like State.
    bool Visible(int number) {
        ZDL_OCMD membership = nullptr;
        Ok(ZDL_OCMDCreateFromObj(calls::Object(doc, uint32_t(number)), &membership));
        bool visible = false;
        Ok(ZDL_OCMDIsCurrentlyVisible(membership, context, &visible));
        return visible;
    }
    ZDL_PDFDoc doc = nullptr;
    ZDL_OCGConfig config = nullptr;
    ZDL_OCG groups[3] = {};
    ZDL_OCGContext context = nullptr;
};

TEST_F(Layers, TheDefaultConfigurationWithItsUsageGivesTheStartingStates) {
    EXPECT_TRUE(State(context, 0));
    // B is off because the default configuration lists object 6 under /OFF.
    EXPECT_FALSE(State(context, 1));
    EXPECT_FALSE(State(context, 2)) << "/AS with /ViewState /OFF";
}

TEST_F(Layers, RadioButtonGroupsKeepOneOn) {
    // A and B share an /RBGroups entry, so turning B on must turn A off.
    Ok(ZDL_OCGContextSetState(context, groups[1], true));
    EXPECT_FALSE(State(context, 0));
    EXPECT_TRUE(State(context, 1));
    // With false, the states of the configuration come back: A on and B off.
    Ok(ZDL_OCGContextResetStates(context, false));
    EXPECT_TRUE(State(context, 0));
    EXPECT_FALSE(State(context, 1));
}

TEST_F(Layers, VisibilityExpressionsAndPoliciesFollowTheContext) {
    EXPECT_TRUE(Visible(8)) << "A and not B";
    EXPECT_TRUE(Visible(9)) << "B is off";
    // With true, A and B are both on despite their radio-button group. The expression then fails
    // at "not B", and /AnyOff finds no group that is off.
    Ok(ZDL_OCGContextResetStates(context, true));
    EXPECT_FALSE(Visible(8));
    EXPECT_FALSE(Visible(9));
}

TEST_F(Layers, AnAlternateConfigurationStartsFromTheDefaultStates) {
    // The /Configs entry is reached through the catalog's /OCProperties.
    ZDL_Obj properties = nullptr, list = nullptr, first = nullptr;
    Ok(ZDL_ObjFindObj(calls::Object(doc, 1), "OCProperties", &properties));
    Ok(ZDL_ObjFindObj(properties, "Configs", &list));
    Ok(ZDL_ObjGetAt(list, 0, &first));
    ZDL_OCGConfig alternate = nullptr;
    Ok(ZDL_OCGConfigCreateFromObj(first, &alternate));
    ZDL_OCGContext other = nullptr;
    Ok(ZDL_OCGContextCreateFromConfig(alternate, &other));
    EXPECT_TRUE(State(other, 0)) << "Unchanged keeps A on";
    // B is off by default, so its state can come only from this configuration's /ON. A stays on
    // beside it, as this configuration lists no /RBGroups.
    EXPECT_TRUE(State(other, 1)) << "its own /ON";
    Ok(ZDL_OCGContextDestroy(other));
    const char* base = nullptr;
    Ok(ZDL_OCGConfigGetInitBaseState(alternate, &base));
    EXPECT_STREQ(base, "Unchanged");
    EXPECT_TRUE(FailsWith(ZDL_OCGConfigSetInitBaseState(alternate, "Sometimes"),
                          "The base state must be ON, OFF or Unchanged, not \"Sometimes\""));
}

}  // namespace
