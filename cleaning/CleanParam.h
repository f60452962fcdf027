#pragma once

// The options of one cleaning run: which repair steps run, the merge radius
// and the final size of the reduction. Callers set every field; the
// defaults only keep an unset record harmless (no step runs).
class CleanParam
{
public:
    virtual ~CleanParam() = default;

    // Merge vertices that lie closer than mergeRadius (scene units).
    bool mergeVertices = false;
    double mergeRadius = 0.0;
    // Remove vertices with a coordinate that is not a finite number.
    bool removeDegenerateVertices = false;
    // Remove faces that repeat another face's three vertices.
    bool removeDuplicateFaces = false;
    // Remove faces that use one vertex twice.
    bool removeDegenerateFaces = false;
    // Remove vertices that no face uses.
    bool removeUnreferencedVertices = false;
    // Remove faces without area.
    bool removeZeroAreaFaces = false;
    // Reduce the face count by quadric edge collapse to finalSizePercent of
    // the count the layer has when the reduction starts.
    bool reduceFaces = false;
    double finalSizePercent = 0.0;
};
