#pragma once

namespace Database {

/**
 * Applies an addition to every child in turn. When it fails on one child, undo is applied to
 * every child already processed (removing what was just appended) and the result is 1, so
 * all children keep the same shape.
 */
template<class List, class Add, class Undo>
int AddToAll(List &children, Add add, Undo undo)
{
    for (int i = 0; i < children.Count(); ++i) {
        if (add(*children.At(i)) != 0) {
            for (int j = 0; j < i; ++j)
                undo(*children.At(j));
            return 1;
        }
    }
    return 0;
}

/** Applies an edit or removal to every child; 1 when any child failed (none is undone). */
template<class List, class Edit>
int ApplyToAll(List &children, Edit edit)
{
    int failed = 0;
    for (auto *child : children)
        failed |= edit(*child);
    return failed;
}

} // namespace Database
