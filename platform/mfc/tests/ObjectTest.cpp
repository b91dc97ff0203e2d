/*
 * Tests runtime class records: each DECLARE_/IMPLEMENT_ pair gives a class a static record with
 * its name, its base's record and, for the DYNCREATE form, a factory. The tests follow the base
 * links for kinship, create objects only through records that have a factory, and look records up
 * in a name registry that holds only what was registered explicitly.
 */
#include "platform/mfc/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/mfc/Exception.h"

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

namespace first {
// This class and second::CTwin share the short name, so the registry can be seen to key by name
// alone.
class CTwin : public CObject {
  DECLARE_DYNCREATE(CTwin)
};
IMPLEMENT_DYNCREATE(CTwin, CObject)
}  // namespace first

namespace second {
class CTwin : public CObject {
  DECLARE_DYNCREATE(CTwin)
};
IMPLEMENT_DYNCREATE(CTwin, CObject)
}  // namespace second

TEST(CRuntimeClass, RecordsNameBaseAndKinship) {
  const CCircle circle;
  const CObject& object = circle;
  EXPECT_EQ(std::string(object.GetRuntimeClass()->m_lpszClassName), "CCircle");
  EXPECT_EQ(object.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CShape));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(object.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(CShape().IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_FALSE(object.IsSerializable());
  EXPECT_TRUE(CFileException().IsKindOf(RUNTIME_CLASS(CException)));
}

TEST(CRuntimeClass, CreatesOnlyCreatableClasses) {
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  // CShape uses DECLARE_DYNAMIC, so its record has no factory and CreateObject answers null.
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

TEST(CRuntimeClass, RegistryFindsExplicitlyRegisteredClassesByExactName) {
  EXPECT_EQ(CRuntimeClass::FromName("CShape"), nullptr);  // declaring a class registers nothing
  CRuntimeClass::Register(RUNTIME_CLASS(CCircle));
  EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
  // Lookup is case-sensitive.
  EXPECT_EQ(CRuntimeClass::FromName("ccircle"), nullptr);

  CRuntimeClass::Register(&first::CTwin::classCTwin);
  CRuntimeClass::Register(&second::CTwin::classCTwin);
  // The later registration under the same name replaces the earlier one.
  EXPECT_EQ(CRuntimeClass::FromName("CTwin"), &second::CTwin::classCTwin);
}

}  // namespace
