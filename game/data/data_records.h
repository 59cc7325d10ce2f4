#pragma once
#include <memory>
#include <vector>

#include "game/data/ordered_map.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/data/type_part.h"

namespace game {

// The progress record: one tree stored whole under one save key. Nodes are shared, because
// a part keeps the very record object that sits in its model's dictionary, and the session
// keeps the very model record that sits in its category.

// One part.
struct DataPartTheModel {
    // Ids of the coloured marbles in the order their colouring began, each at most once.
    std::vector<int> listIdMarblesFillColor;
    // Made current or finished at least once.
    bool IsShow = false;

    void SetDataPartTheModel(std::vector<int> listID, bool isShow) {
        listIdMarblesFillColor = std::move(listID);
        IsShow = isShow;
    }
};

using PartRecords = OrderedMap<TypePart, std::shared_ptr<DataPartTheModel>>;

// One model. The part dictionary holds one entry per part, in the order of the model's parts;
// it stays empty until the model is first opened.
struct DataModel {
    bool IsPlay = false;
    bool IsDone = false;
    bool IsLock = false;
    PartRecords DataPartTheModel;

    void SetDataModel(PartRecords dataPart, bool isLock, bool isPlay, bool isDone) {
        DataPartTheModel = std::move(dataPart);
        IsLock = isLock;
        IsPlay = isPlay;
        IsDone = isDone;
    }
};

// One category.
struct DataAllModel {
    OrderedMap<TypeModel, std::shared_ptr<DataModel>> DataAll;
};

// The root.
struct DataCatergory {
    OrderedMap<TypeCatergory, std::shared_ptr<DataAllModel>> Catergorys;

    // The model's record in the category, or null.
    DataModel* FindModel(TypeCatergory catergory, TypeModel model) const;
    std::shared_ptr<DataModel> FindModelShared(TypeCatergory catergory, TypeModel model) const;
};

// A record a model gets before it is first opened: locked, not played, not done, no parts.
std::shared_ptr<DataModel> NewDataModel();

}  // namespace game
